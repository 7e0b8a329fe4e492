#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "EngineFixture.h"
#include "platform/sdl/SdlAudioOutput.h"

namespace {
AudioClipPtr Tone(const std::string& name, float seconds) {
    return std::make_shared<AudioClip>(
        AudioClip{name, std::vector<int16_t>(static_cast<size_t>(seconds * AudioClip::frequency), 8192)});
}

// Sets an environment variable for one test.
class ScopedEnv {
public:
    // Keeps only the pointer to the name, so that string must outlive the object. The destructor
    // removes the variable rather than restoring an earlier value.
    ScopedEnv(const char* name, const char* value) : name(name) { setenv(name, value, 1); }
    ~ScopedEnv() { unsetenv(name); }

private:
    const char* name;
};
// A sound server that takes the connection and never answers: the search for a device waits on it
// until the sound library gives up, half a minute later.
class SilentSoundServer {
public:
    SilentSoundServer() {
        listening = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in at{};
        at.sin_family = AF_INET;
        at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof at;
        if (bind(listening, reinterpret_cast<sockaddr*>(&at), size) != 0 || listen(listening, 4) != 0 ||
            getsockname(listening, reinterpret_cast<sockaddr*>(&at), &size) != 0)
            return;
        address = "tcp:127.0.0.1:" + std::to_string(ntohs(at.sin_port));
    }
    ~SilentSoundServer() {
        if (client >= 0) close(client);
        if (listening >= 0) close(listening);
    }
    // Waits up to the seconds for the game to call.
    bool Called(int seconds) {
        pollfd waiting{listening, POLLIN, 0};
        if (poll(&waiting, 1, seconds * 1000) != 1) return false;
        client = accept(listening, nullptr, nullptr);
        return client >= 0;
    }
    // The caller still holds the line: it has not given up and hung up.
    bool StillConnected() const {
        char drained[4096];
        for (;;) {
            const ssize_t got = recv(client, drained, sizeof drained, MSG_DONTWAIT);
            if (got == 0) return false;
            if (got < 0) return true;  // nothing more to read, and no end
        }
    }
    std::string address;

private:
    int listening = -1, client = -1;
};
}  // namespace

class SdlAudioOutputTest : public EngineTest {
protected:
    // Runs after the test body, when ScopedEnv has already removed the driver variable.
    void TearDown() override { AudioOutput::Install(nullptr); }  // closes the device
};

TEST_F(SdlAudioOutputTest, PlaysStopsAndKeepsMusicApartFromEffects) {
    ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    ASSERT_TRUE(SdlAudioOutput::Install()->WaitForDevice());
    EXPECT_EQ(NullAudioOutput::installed(), nullptr);
    AudioOutput& output = AudioOutput::current();
    const AudioOutput::Voice music = output.Play(Tone("song", 1), 0.7f, true);
    std::vector<AudioOutput::Voice> effects;
    // More effects than channels: the surplus is dropped, the music keeps its channel.
    for (int i = 0; i < 40; ++i) effects.push_back(output.Play(Tone("pop", 10), 0.4f, false));
    EXPECT_TRUE(output.IsPlaying(music));
    EXPECT_TRUE(output.IsPlaying(effects.front()));
    EXPECT_EQ(effects.back(), 0u);
    output.SetVolume(music, 0.2f);
    output.Stop(music);
    EXPECT_FALSE(output.IsPlaying(music));
    EXPECT_TRUE(output.IsPlaying(effects.front()));
    output.Stop(0);  // no voice: nothing
}

TEST_F(SdlAudioOutputTest, WithoutADeviceNothingSounds) {
    ScopedEnv driver("SDL_AUDIODRIVER", "no_such_driver");
    EXPECT_FALSE(SdlAudioOutput::Install()->WaitForDevice());
    auto* source = GameObject::Create("Speaker")->AddComponent<AudioSource>();
    source->PlayOneShot(Tone("pop", 0.5f));
    EXPECT_FALSE(source->isPlaying());
}

// The device opens on a thread of its own and the game goes on meanwhile: what loops (the
// music) waits in the mixer and sounds once it opens; an effect of that moment is not heard.
TEST_F(SdlAudioOutputTest, TheMusicStartedWhileTheDeviceOpensPlaysOnceItIsOpen) {
    ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    std::shared_ptr<SdlAudioOutput> output = SdlAudioOutput::Install();
    const AudioOutput::Voice music = output->Play(Tone("song", 1), 0.7f, true);
    const AudioOutput::Voice effect = output->Play(Tone("pop", 10), 0.4f, false);
    const bool opened = output->WaitForDevice();
    ASSERT_TRUE(opened);
    EXPECT_NE(music, 0u);
    EXPECT_TRUE(output->IsPlaying(music));
    if (effect != 0) {
        EXPECT_TRUE(output->IsPlaying(effect)) << "the device was open before it";
    }
}

// A window closes while its sound device is still looked for: the output goes at once and leaves
// the search on its thread, instead of waiting for the sound server to give up.
TEST_F(SdlAudioOutputTest, ClosingDoesNotWaitForASoundServerThatDoesNotAnswer) {
    SilentSoundServer server;
    ASSERT_FALSE(server.address.empty());
    ScopedEnv driver("SDL_AUDIODRIVER", "pulseaudio");
    ScopedEnv pulse("PULSE_SERVER", server.address.c_str());
    std::weak_ptr<SdlAudioOutput> output = SdlAudioOutput::Install();
    if (!server.Called(10)) GTEST_SKIP() << "SDL here has no PulseAudio to look for a device with";
    AudioOutput::Install(nullptr);
    EXPECT_TRUE(output.expired());
    EXPECT_TRUE(server.StillConnected()) << "the output waited until the search gave up";
    EXPECT_TRUE(SdlAudioOutput::SearchLeftRunning());
}
