#pragma once

#include "MainForm.h"

namespace digitrove {

// The main screens the menu areas open.
MainScreen* MakeMainScreen(int area);

}  // namespace digitrove
