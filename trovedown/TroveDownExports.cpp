// The library's two exports over its one application object.
#include "TroveDown.h"
#include "TroveDownApp.h"

namespace {

trovedown::CTroveDownApp& TheApp() {
    static trovedown::CTroveDownApp app;
    return app;
}

// Made when the library is loaded, as the callback registry must be.
[[maybe_unused]] const bool appMadeAtLoad = (TheApp(), true);

}  // namespace

extern "C" {

TROVEDOWN_API std::int16_t TROVEDOWN_CALL RegistCallbackFunc(TroveProgressFunc func) {
    return TheApp().RegistCallbackFunc(func);
}

TROVEDOWN_API std::int16_t TROVEDOWN_CALL DownloadTroveInetFile(void) {
    try {
        return TheApp().DownloadTroveInetFile(trovedown::SystemDialUpManager());
    } catch (...) {
        return 0;
    }
}

}  // extern "C"
