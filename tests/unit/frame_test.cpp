// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <vector>

#include "model/frame.h"

namespace tarnov {
namespace {

TEST(Frame, LineCheckRequestStartsWithSyncCommandAndBigEndianWords)
{
    Packet pp{};
    pp[0] = 500;
    pp[1] = 0;
    pp[2] = 512;
    const Frame f = EncodeFrame(kRequestSync, cmd::LineCheck, pp);
    const std::vector<std::uint8_t> head(f.begin(), f.begin() + 10);
    EXPECT_EQ(head, (std::vector<std::uint8_t>{0x00, 0x55, 0x00, 0x05, 0x01, 0xF4, 0x00, 0x00, 0x02, 0x00}));
    EXPECT_EQ(f.size(), 36u);
}

TEST(Frame, EveryWordLandsHighByteFirst)
{
    Packet pp{};
    for (int i = 0; i < PNUM; ++i)
        pp[i] = static_cast<std::uint16_t>(0x0101 * i + 0x8000);
    const Frame f = EncodeFrame(kRequestSync, cmd::GetEeprom, pp);
    for (int i = 0; i < PNUM; ++i) {
        EXPECT_EQ(f[4 + 2 * i], pp[i] >> 8) << i;
        EXPECT_EQ(f[5 + 2 * i], pp[i] & 0xFF) << i;
    }
    Packet back{};
    DecodeWords(f, PNUM, back);
    EXPECT_EQ(back, pp);
}

TEST(Frame, DecodingIgnoresSyncAndCommandAndKeepsWordsBeyondCount)
{
    Frame reply{};
    reply[0] = 0xAB;
    reply[1] = 0xCD;
    reply[2] = 0xEF;
    reply[3] = 0x01;
    reply[4] = 0x12;
    reply[5] = 0x34;
    Packet pp{};
    pp.fill(7);
    DecodeWords(reply, 1, pp);
    EXPECT_EQ(pp[0], 0x1234);
    EXPECT_EQ(pp[1], 7);
    EXPECT_EQ(FrameSync(reply), 0xABCD);
    EXPECT_EQ(FrameCommand(reply), 0xEF01);
}

TEST(Frame, BlockRequestsCarryStartAndFlag)
{
    const Frame last64 = EncodeBlockRequest(cmd::Data64, 192, 1);
    EXPECT_EQ(std::vector<std::uint8_t>(last64.begin(), last64.begin() + 8),
              (std::vector<std::uint8_t>{0x00, 0x55, 0x00, 0x09, 0x00, 0xC0, 0x00, 0x01}));
    const Frame full = EncodeBlockRequest(cmd::Data256OrReset, 0, 0);
    EXPECT_EQ(full[3], 0x0B);
    for (std::size_t i = 4; i < full.size(); ++i)
        EXPECT_EQ(full[i], 0) << i;
}

}  // namespace
}  // namespace tarnov
