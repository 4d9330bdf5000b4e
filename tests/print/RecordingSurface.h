#pragma once

#include <QString>
#include <QStringList>
#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "PrintOutlet.h"
#include "PrintSurface.h"
#include "QtPrintSurface.h"

// A print surface that draws nothing and remembers every call, page by page,
// measuring with the real print font.
class RecordingSurface : public digitrove::PrintSurface {
public:
    struct Text {
        int page;
        double x, y;
        QString text;
        QString font;
        double size;
    };
    struct Line {
        int page;
        double x1, y1, x2, y2;
        int width;
        digitrove::LineStyle style;
    };

    struct Picture {
        int page;
        double x, y, width, height;
        QSize size;
        QImage image;  // what was drawn, for tests that look at the page
    };

    std::vector<Text> texts;
    std::vector<Line> lines;
    std::vector<Picture> pictures;
    int page = 1;          // the page being drawn
    int newPages = 0;
    int ends = 0;          // EndDoc on an open document
    int aborts = 0;        // AbortDoc on an open document
    int drawnAfterClose = 0;  // texts, lines and pages asked for once the document was closed
    bool closed = false;

    // Runs after every recorded text.
    std::function<void(const Text&)> onText;
    // Runs as the surface is destroyed, so that a test can keep a copy of
    // what a window recorded on a surface it owned.
    std::function<void(const RecordingSurface&)> onDestroy;

    RecordingSurface() = default;
    RecordingSurface(const RecordingSurface&) = default;
    ~RecordingSurface() override {
        if (onDestroy) onDestroy(*this);
    }
    // NewPage to this page number raises PrintError.
    int failAtPage = 0;

    void NewPage() override {
        if (closed) {
            ++drawnAfterClose;
            return;
        }
        if (page + 1 == failAtPage) throw digitrove::PrintError(QStringLiteral("用紙がありません。"));
        ++page;
        ++newPages;
    }
    void EndDoc() override {
        if (!closed) ++ends;
        closed = true;
    }
    void AbortDoc() override {
        if (!closed) ++aborts;
        closed = true;
    }

    // Texts of one page that are not blank (the page starts print a blank).
    std::vector<Text> PageTexts(int p) const {
        std::vector<Text> out;
        for (const Text& t : texts) {
            if (t.page == p && !t.text.trimmed().isEmpty()) out.push_back(t);
        }
        return out;
    }
    std::vector<Line> PageLines(int p) const {
        std::vector<Line> out;
        std::copy_if(lines.begin(), lines.end(), std::back_inserter(out), [p](const Line& l) { return l.page == p; });
        return out;
    }
    const Text* Find(int p, const QString& text) const {
        for (const Text& t : texts) {
            if (t.page == p && t.text == text) return &t;
        }
        return nullptr;
    }

protected:
    void DrawText(double x, double y, const QString& text) override {
        if (closed) {
            ++drawnAfterClose;
            return;
        }
        texts.push_back({page, x, y, text, FontName(), FontSize()});
        if (onText) onText(texts.back());
    }
    void DrawLine(double x1, double y1, double x2, double y2) override {
        if (closed) {
            ++drawnAfterClose;
            return;
        }
        lines.push_back({page, x1, y1, x2, y2, LineWidth(), CurrentLineStyle()});
    }
    void DrawPicture(const QImage& picture, double x, double y, double width, double height) override {
        if (closed) {
            ++drawnAfterClose;
            return;
        }
        pictures.push_back({page, x, y, width, height, picture.size(), picture});
    }
    digitrove::TextExtent MeasureText(const QString& text) const override {
        return digitrove::MeasurePrintText(FontName(), FontSize(), text);
    }
};

// While it lives, the program's print outlet hands out recording surfaces and
// `kept` holds a copy of the last one closed; the outlet before comes back at the end.
struct RecordingOutlet {
    RecordingOutlet() : saved(digitrove::ThePrintOutlet()) {
        digitrove::ThePrintOutlet().open = [this](const QString&) -> std::unique_ptr<digitrove::PrintSurface> {
            auto surface = std::make_unique<RecordingSurface>();
            surface->onDestroy = [this](const RecordingSurface& s) {
                kept = std::make_unique<RecordingSurface>(s);
                kept->onDestroy = nullptr;
            };
            return surface;
        };
    }
    ~RecordingOutlet() { digitrove::ThePrintOutlet() = saved; }
    RecordingOutlet(const RecordingOutlet&) = delete;
    RecordingOutlet& operator=(const RecordingOutlet&) = delete;

    const digitrove::PrintOutlet saved;
    std::unique_ptr<RecordingSurface> kept;
};
