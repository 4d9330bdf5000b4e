/*
 * Maps a menu area number from 0 to 3 to a screen made with new and returned as a raw pointer, and
 * returns null for any other number.
 */
#include "ScreenFactory.h"

#include "GraphForm.h"
#include "TousenDsp3.h"
#include "YosoDsp.h"
#include "YourTyusen.h"

namespace digitrove {

MainScreen* MakeMainScreen(int area) {
    switch (area) {
        case 0:
            return new YosoDsp;
        case 1:
            return new YourTyusen;
        case 2:
            return new GraphForm;
        case 3:
            return new TousenDsp3;
        default:
            return nullptr;
    }
}

}  // namespace digitrove
