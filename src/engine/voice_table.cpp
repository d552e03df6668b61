/*
 * Issues and checks voice ids by giving each channel a generation count that an id must match to
 * stay live.
 */
#include "engine/voice_table.h"

#include <cassert>

namespace engine {

void VoiceTable::Reset(int channels) {
    assert(channels >= 0);
    m_slots.assign(static_cast<std::size_t>(channels < 0 ? 0 : channels), Slot{});
}

VoiceId VoiceTable::Start(int channel, bool looping) {
    assert(channel >= 0 && channel < ChannelCount());
    // The assert is gone in builds with NDEBUG, so a bad channel is still turned away with a
    // default id.
    if (channel < 0 || channel >= ChannelCount()) return {};
    Slot& slot = m_slots[static_cast<std::size_t>(channel)];
    ++slot.generation;
    if (slot.generation == 0) slot.generation = 1;  // 0 means invalid; skip it on wrap-around
    slot.startSerial = m_nextSerial++;
    slot.looping = looping;
    return VoiceId{static_cast<std::uint32_t>(channel), slot.generation};
}

int VoiceTable::ChannelOf(VoiceId voice) const {
    // The bound matters for ids kept across a Reset to fewer channels.
    if (!voice.IsValid() || voice.channel >= m_slots.size()) return kNoChannel;
    if (m_slots[voice.channel].generation != voice.generation) return kNoChannel;
    return static_cast<int>(voice.channel);
}

}  // namespace engine
