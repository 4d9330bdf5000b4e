#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QTest>

#include "SoundPlayer.h"
#include "sound/SoundClips.h"

using namespace digitrove;

namespace {

std::uint32_t Le(const std::vector<std::uint8_t>& b, std::size_t at, int bytes) {
    std::uint32_t v = 0;
    for (int i = 0; i < bytes; ++i) v |= static_cast<std::uint32_t>(b[at + static_cast<std::size_t>(i)]) << (8 * i);
    return v;
}

TEST(SoundClips, WaveFilesInTheTabledFormats) {
    struct Case {
        int id, bits, rate, sampleBytes, milliseconds;
    };
    const Case cases[] = {
        {10, 8, 11025, 3153, 286},  {11, 8, 11025, 1858, 169},  {12, 8, 11025, 2771, 252},
        {13, 8, 11025, 6381, 579},  {14, 8, 11025, 3446, 313},  {20, 8, 22050, 100382, 4553},
        {21, 8, 22050, 44108, 2001}, {22, 16, 22050, 65180, 1479}, {23, 8, 22050, 8760, 398},
        {30, 8, 22050, 42, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        const auto& w = sound::ClipWave(c.id);
        ASSERT_GE(w.size(), 44u + static_cast<std::size_t>(c.sampleBytes));
        EXPECT_EQ(std::string(w.begin(), w.begin() + 4), "RIFF");
        EXPECT_EQ(Le(w, 4, 4), w.size() - 8);
        EXPECT_EQ(std::string(w.begin() + 8, w.begin() + 16), "WAVEfmt ");
        EXPECT_EQ(Le(w, 20, 2), 1u);  // PCM
        EXPECT_EQ(Le(w, 22, 2), 1u);  // mono
        EXPECT_EQ(Le(w, 24, 4), static_cast<std::uint32_t>(c.rate));
        EXPECT_EQ(Le(w, 28, 4), static_cast<std::uint32_t>(c.rate * c.bits / 8));
        EXPECT_EQ(Le(w, 34, 2), static_cast<std::uint32_t>(c.bits));
        EXPECT_EQ(std::string(w.begin() + 36, w.begin() + 40), "data");
        EXPECT_EQ(Le(w, 40, 4), static_cast<std::uint32_t>(c.sampleBytes));
        EXPECT_EQ(sound::ClipDurationMs(c.id), c.milliseconds);
        // Something is heard, except in the near-silent clip.
        int loud = 0;
        for (std::size_t i = 44; i < 44 + static_cast<std::size_t>(c.sampleBytes); i += static_cast<std::size_t>(c.bits / 8)) {
            const int v = c.bits == 8 ? w[i] - 128 : static_cast<std::int16_t>(Le(w, i, 2)) / 256;
            loud = std::max(loud, std::abs(v));
        }
        if (c.id == 30) {
            EXPECT_LE(loud, 1);
        } else {
            EXPECT_GT(loud, 40);
        }
    }
    EXPECT_TRUE(sound::ClipWave(15).empty());
}

TEST(SoundPlayer, OneClipAtATimeAndAnyClipEndsALoop) {
    QtSoundPlayer player;  // on a machine without audio it stays silent, with the same state
    EXPECT_TRUE(player.PlayLoop(20));
    EXPECT_EQ(player.CurrentClip(), 20);
    EXPECT_TRUE(player.IsLooping());
    player.PlayAsync(13);
    EXPECT_EQ(player.CurrentClip(), 13);
    EXPECT_FALSE(player.IsLooping());
    EXPECT_FALSE(player.PlayLoop(99));  // no such clip: refused
    EXPECT_EQ(player.CurrentClip(), 0);
}

TEST(SoundPlayer, AClipWaitedForEndsAfterItsLengthAndNoMore) {
    QtSoundPlayer player;
    QElapsedTimer elapsed;
    elapsed.start();
    qint64 ms = -1;
    player.PlayThen(11, [&] { ms = elapsed.elapsed(); });  // 169 ms
    // The call returns at once; the end is told from the event loop.
    EXPECT_EQ(ms, -1);
    EXPECT_LT(elapsed.elapsed(), 100);
    EXPECT_EQ(player.CurrentClip(), 11);
    ASSERT_TRUE(QTest::qWaitFor([&] { return ms >= 0; }, 5000));
    EXPECT_GE(ms, 165);
    // Told once the clip is over: not looping, not waiting on anything else.
    // The bound leaves room for a loaded machine.
    EXPECT_LT(ms, 5000);
}

}  // namespace
