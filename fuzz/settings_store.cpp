// Reads arbitrary bytes as a settings file. A damaged file must read as empty or lose only the
// entries it cannot hold, never crash, hang or allocate more than its bytes justify; whatever it
// reads must be written back as a file that reads the same. Random bytes rarely carry a right
// CRC, so an input whose first byte is odd gets its last four bytes replaced by the CRC of the
// rest first, letting the fuzzer reach the entries.
#include "platform/base/SettingsStore.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::vector<std::uint8_t> bytes(data, data + size);
    if (size > 5 && (data[0] & 1) != 0) {
        bytes.erase(bytes.begin());
        const std::uint32_t crc = dv::Crc32(bytes.data(), bytes.size() - 4);
        for (int k = 0; k < 4; ++k) bytes[bytes.size() - 4 + k] = static_cast<std::uint8_t>(crc >> (8 * k));
    }
    dv::SettingsData store;
    if (!store.Parse(bytes)) {
        if (store.EntryCount() != 0) std::abort();
        return 0;
    }
    if (store.EntryCount() > dv::kMaxSettingsEntries) std::abort();
    const std::vector<std::uint8_t> written = store.Serialize();
    dv::SettingsData again;
    if (!again.Parse(written) || again.Serialize() != written) std::abort();
    return 0;
}
