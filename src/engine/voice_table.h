#pragma once

#include <cstdint>
#include <vector>

#include "engine/audio_types.h"

namespace engine {

// Bookkeeping of which playback owns each mixer channel. It knows nothing of the mixer:
// the caller says which channels are busy, the table picks one and issues the VoiceId.
//
// Rules:
// - A new voice takes the lowest free channel; when none is free it steals the busy
//   channel whose non-looping voice started first. Looping voices are never stolen.
// - Every start on a channel bumps that channel's generation, so an older VoiceId for the
//   same channel no longer matches.
class VoiceTable {
public:
    static constexpr int kNoChannel = -1;

    // Sizes the table (allocates); all channels start free with no live voice.
    void Reset(int channels);
    int ChannelCount() const { return static_cast<int>(m_slots.size()); }

    // Channel for a new voice, or kNoChannel when every channel holds a looping voice.
    // isBusy(channel) tells whether the mixer is still playing on that channel.
    template <class IsBusy>
    int PickChannel(const IsBusy& isBusy) const;

    // Records a new voice on `channel` and returns its id.
    VoiceId Start(int channel, bool looping);

    // The channel `voice` plays on while it is still the newest voice there, else kNoChannel.
    int ChannelOf(VoiceId voice) const;

private:
    struct Slot {
        std::uint32_t generation = 0;
        std::uint64_t startSerial = 0;
        bool looping = false;
    };

    std::vector<Slot> m_slots;
    std::uint64_t m_nextSerial = 1;
};

template <class IsBusy>
int VoiceTable::PickChannel(const IsBusy& isBusy) const {
    int oldest = kNoChannel;
    for (int channel = 0; channel < ChannelCount(); ++channel) {
        if (!isBusy(channel)) return channel;
        const Slot& slot = m_slots[static_cast<std::size_t>(channel)];
        if (slot.looping) continue;
        if (oldest == kNoChannel ||
            slot.startSerial < m_slots[static_cast<std::size_t>(oldest)].startSerial) {
            oldest = channel;
        }
    }
    return oldest;
}

}  // namespace engine
