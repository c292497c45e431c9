/*
 * Opens one process-wide OpenAL device lazily and keeps the outcome, so a failed open is not
 * retried until a test picks another device. State holds the chosen mode (default, named or
 * loopback), the loopback rate, and whether opening was tried and the warning logged. The three
 * test setters clear the device and those flags so the next current() opens anew. madeCurrent
 * records whose context is current, letting makeCurrent skip repeated calls.
 */
#include "orvane/platform/AudioDevice.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include "orvane/Log.h"

namespace orvane::platform {
namespace {

struct State {
  std::shared_ptr<AudioDevice> device;
  bool tried = false;
  bool warned = false;
  std::optional<std::string> name;
  bool loopback = false;
  int rate = 44100;
};

State& state() {
  static State s;
  return s;
}

AudioDevice* madeCurrent = nullptr;

void warnOnce(const std::string& why) {
  if (state().warned) return;
  state().warned = true;
  ORVANE_LOG("No sound: " + why + "; the game runs silently");
}

}  // namespace

std::shared_ptr<AudioDevice> AudioDevice::current() {
  State& s = state();
  if (!s.tried) {
    s.tried = true;
    // A null result is stored as well, so later calls return null without trying again.
    s.device = open(s.name, s.loopback, s.rate);
  }
  return s.device;
}

void AudioDevice::openLoopback(int sampleRate) {
  State& s = state();
  s.name.reset();
  s.loopback = true;
  s.rate = sampleRate;
  s.tried = false;
  s.warned = false;
  // Drops only this holder's reference; buffers and sources made earlier keep the old device alive
  // until they are gone.
  s.device.reset();
}

void AudioDevice::openNamed(const std::string& name) {
  State& s = state();
  s.name = name;
  s.loopback = false;
  s.tried = false;
  s.warned = false;
  s.device.reset();
}

void AudioDevice::reset() {
  State& s = state();
  s.name.reset();
  s.loopback = false;
  s.tried = false;
  s.warned = false;
  s.device.reset();
}

std::shared_ptr<AudioDevice> AudioDevice::open(const std::optional<std::string>& name, bool loopback, int rate) {
  std::shared_ptr<AudioDevice> result(new AudioDevice());
  ALCdevice* device = nullptr;
  if (loopback) {
    auto openLoop = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback") || !openLoop) {
      warnOnce("OpenAL has no loopback device");
      return nullptr;
    }
    device = openLoop(nullptr);
  } else {
    device = alcOpenDevice(name ? name->c_str() : nullptr);
  }
  if (!device) {
    warnOnce("no audio device could be opened");
    return nullptr;
  }
  result->device_ = device;
  std::vector<ALCint> attributes;
  if (loopback) {
    // Loopback sets its mix format explicitly: stereo float at the requested rate, with HRTF off.
    // The list ends with 0 in both modes.
    attributes = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_FLOAT_SOFT,
                  ALC_FREQUENCY, rate, ALC_HRTF_SOFT, ALC_FALSE};
  }
  attributes.push_back(0);
  ALCcontext* context = alcCreateContext(device, attributes.data());
  if (!context) {
    warnOnce("OpenAL refused to make a context");
    return nullptr;  // the destructor closes the device
  }
  result->context_ = context;
  result->loopback_ = loopback;
  ALCint frequency = rate;
  // A real device reports the rate it actually mixes at; loopback keeps the requested one.
  if (!loopback) alcGetIntegerv(device, ALC_FREQUENCY, 1, &frequency);
  result->sampleRate_ = frequency;
  result->makeCurrent();
  // Sources sit on a circle of radius 1 around the listener for panning; no
  // distance falloff applies at that radius, and none should anywhere.
  alDistanceModel(AL_NONE);
  return result;
}

AudioDevice::~AudioDevice() {
  // The context is unset before it is destroyed, because OpenAL refuses to destroy a context that
  // is still current.
  if (madeCurrent == this) {
    alcMakeContextCurrent(nullptr);
    madeCurrent = nullptr;
  }
  if (context_) alcDestroyContext(static_cast<ALCcontext*>(context_));
  if (device_) alcCloseDevice(static_cast<ALCdevice*>(device_));
}

void AudioDevice::makeCurrent() {
  if (madeCurrent == this) return;
  alcMakeContextCurrent(static_cast<ALCcontext*>(context_));
  madeCurrent = this;
}

std::vector<float> AudioDevice::render(int frames) {
  if (!loopback_ || frames <= 0) return {};
  static auto renderSamples =
      reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
  // Two floats per frame, left then right; the samples stay zero when the render entry point was
  // not found.
  std::vector<float> samples(static_cast<std::size_t>(frames) * 2);
  if (renderSamples) renderSamples(static_cast<ALCdevice*>(device_), samples.data(), frames);
  return samples;
}

}  // namespace orvane::platform
