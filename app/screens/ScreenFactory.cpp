#include "ScreenFactory.h"

#include "YourTyusen.h"

namespace digitrove {

MainScreen* MakeMainScreen(int area) {
    switch (area) {
        case 1:
            return new YourTyusen;
        default:
            return nullptr;  // the prediction, graph and results screens are yet to come
    }
}

}  // namespace digitrove
