/* A program of its own on the installed library: it registers a callback. */
#include <TroveDown.h>
#include <stdio.h>

static int16_t TROVEDOWN_CALL Progress(TroveWStr fileName, int32_t received, int32_t total)
{
    (void)fileName;
    (void)received;
    (void)total;
    return 1;
}

int main(void)
{
    const int16_t registered = RegistCallbackFunc(Progress);
    printf("RegistCallbackFunc: %d\n", registered);
    return registered == 1 ? 0 : 1;
}
