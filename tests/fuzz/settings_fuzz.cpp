// Fuzzes the settings record "C1.PDT": any bytes decode, and the record encodes back to
// exactly the bytes it was decoded from (the rest of a short record from the defaults);
// written to a file and read again it is the same record.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "state/settings.h"

using namespace vemo;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  SettingsBytes expected = encodeSettings(defaultSettings());
  std::memcpy(expected.data(), data, std::min<size_t>(size, kSettingsLength));

  ProgramSettings s = decodeSettings(input);
  if (encodeSettings(s) != expected) std::abort();

  static const std::string path =
      "/dev/shm/vemo-fuzz-settings-" + std::to_string(getpid()) + ".PDT";
  writeSettingsFile(path, s);
  if (encodeSettings(readSettingsFile(path)) != expected) std::abort();
  unlink(path.c_str());
  return 0;
}
