/*
 * Counts the recorded plays of one clip id, whatever their mode.
 */
#include "QuietSeams.h"

#include <algorithm>

namespace digitrove {

int QuietSoundPlayer::Count(int id) const {
    return static_cast<int>(std::count_if(plays_.begin(), plays_.end(), [id](const Play& p) { return p.id == id; }));
}

}  // namespace digitrove
