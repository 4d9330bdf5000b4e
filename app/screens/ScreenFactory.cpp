#include "ScreenFactory.h"

#include "TousenDsp3.h"
#include "YourTyusen.h"

namespace digitrove {

MainScreen* MakeMainScreen(int area) {
    switch (area) {
        case 1:
            return new YourTyusen;
        case 3:
            return new TousenDsp3;
        default:
            return nullptr;  // the prediction and graph screens are yet to come
    }
}

}  // namespace digitrove
