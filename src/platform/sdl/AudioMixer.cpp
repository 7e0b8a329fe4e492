#include "platform/sdl/AudioMixer.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr int loopChannels = 1;  // kept for the music
// The longest ramp is 5 ms from silence to full.
constexpr float rampPerFrame = 1.0f / (0.005f * AudioClip::frequency);

// lround of a float, without a library call per sample: a float plus one half is exact in a double.
int32_t Round(float value) {
    return static_cast<int32_t>(static_cast<double>(value) + std::copysign(0.5, static_cast<double>(value)));
}
}  // namespace

AudioMixer::Voice AudioMixer::Play(AudioClipPtr clip, float volume, bool loop) {
    if (!clip || clip->frames() == 0) return 0;
    auto free = std::find_if(channels.begin() + (loop ? 0 : loopChannels), channels.end(),
                             [](const Channel& c) { return !c.sounding; });
    if (free == channels.end()) return 0;
    // A voice rises from silence, which keeps a loop that starts mid-wave from clicking.
    std::unique_ptr<AudioStream> stream = clip->openStream ? clip->openStream() : nullptr;
    *free = Channel{.clip = std::move(clip),
                    .stream = std::move(stream),
                    .voice = nextVoice++,
                    .sounding = true,
                    .loop = loop,
                    .position = 0,
                    .gain = 0,
                    .target = std::clamp(volume, 0.0f, 1.0f)};
    return free->voice;
}

AudioMixer::Channel* AudioMixer::ChannelOf(Voice voice) {
    if (voice == 0) return nullptr;
    auto it =
        std::find_if(channels.begin(), channels.end(), [&](const Channel& c) { return c.voice == voice; });
    return it == channels.end() ? nullptr : &*it;
}

const AudioMixer::Channel* AudioMixer::ChannelOf(Voice voice) const {
    return const_cast<AudioMixer*>(this)->ChannelOf(voice);
}

void AudioMixer::Stop(Voice voice) {
    if (Channel* channel = ChannelOf(voice)) {
        channel->target = 0;
        channel->voice = 0;
    }
}

void AudioMixer::SetVolume(Voice voice, float volume) {
    if (Channel* channel = ChannelOf(voice)) channel->target = std::clamp(volume, 0.0f, 1.0f);
}

bool AudioMixer::IsPlaying(Voice voice) const {
    const Channel* channel = ChannelOf(voice);
    return channel && channel->sounding;
}

void AudioMixer::Mix(int16_t* out, size_t frames) {
    std::array<int32_t, block> sum;
    for (size_t done = 0; done < frames; done += block) {
        const size_t n = std::min(block, frames - done);
        std::fill_n(sum.begin(), n, 0);
        for (Channel& channel : channels)
            if (channel.sounding) MixChannel(channel, sum.data(), n);
        for (size_t i = 0; i < n; ++i) {
            const auto value = static_cast<int16_t>(std::clamp(sum[i], -32768, 32767));
            std::fill_n(out + (done + i) * deviceChannels, deviceChannels, value);
        }
    }
}

void AudioMixer::MixChannel(Channel& channel, int32_t* sum, size_t frames) {
    const size_t length = channel.clip->frames();
    for (size_t i = 0; i < frames && channel.sounding;) {
        const size_t run = std::min(frames - i, length - channel.position);
        const int16_t* samples = channel.clip->samples.data() + channel.position;
        if (channel.stream) {
            channel.stream->Read(scratch.data(), run);
            samples = scratch.data();
        }
        size_t k = 0;
        for (; k < run && channel.gain != channel.target; ++k) {
            channel.gain += std::clamp(channel.target - channel.gain, -rampPerFrame, rampPerFrame);
            sum[i + k] += Round(samples[k] * channel.gain);
        }
        // At its level: the same sum, in a loop the compiler can widen.
        const float gain = channel.gain;
        for (; k < run; ++k) sum[i + k] += Round(samples[k] * gain);
        i += run;
        channel.position += run;
        if (channel.position == length) {
            // A kept loop starts again from its first sample; a stream carries on by itself.
            channel.position = 0;
            channel.sounding = channel.loop;
        }
    }
    // A stopped voice is let go once it has faded out.
    if (channel.voice == 0 && channel.gain == 0) channel.sounding = false;
}
