#pragma once

#include <QString>

namespace digitrove {

// Renders every window the program can show on the context's data folder to
// PNG files in `folder`; returns the number of files written, or -1 on a
// failure (with `error` set).
int RenderScreenshots(const QString& folder, QString& error);

}  // namespace digitrove
