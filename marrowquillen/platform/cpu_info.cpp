/*
 * Fills CpuInfo from the CPUID instruction on x86, and falls back to describe_from_system where
 * CPUID is absent or leaf 1 fails.
 */
#include "platform/cpu_info.h"

#include <cstring>

#include "platform/cpu_info_system.h"

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#define MQ_HAVE_CPUID 1
#endif

namespace mq::platform {

CpuInfo read_cpu_info() {
  CpuInfo info;
#ifdef MQ_HAVE_CPUID
  unsigned a, b, c, d;
  if (__get_cpuid(1, &a, &b, &c, &d)) {
    // Leaf 1 feature bits: EDX bits 25 and 26, and ECX bit 0.
    info.sse = (d >> 25) & 1;
    info.sse2 = (d >> 26) & 1;
    info.sse3 = c & 1;
    const unsigned top = __get_cpuid_max(0x80000000, nullptr);
    if (top >= 0x80000004) {
      // Three leaves of 16 bytes each; the 49th byte stays zero as the terminator.
      char brand[49] = {};
      for (unsigned leaf = 0; leaf < 3; ++leaf) {
        unsigned r[4];
        __get_cpuid(0x80000002 + leaf, &r[0], &r[1], &r[2], &r[3]);
        std::memcpy(brand + 16 * leaf, r, 16);
      }
      info.brand = trim(brand);
    }
    if (top >= 0x80000006) {
      __get_cpuid(0x80000006, &a, &b, &c, &d);
      info.has_cache_leaf = true;
      // ECX of leaf 0x80000006 packs the L2 size in KB, the associativity and the line size.
      info.l2_kb = static_cast<int>(c >> 16);
      info.l2_associativity = static_cast<int>((c >> 12) & 0xF);
      info.line_size = static_cast<int>(c & 0xFF);
    }
    // With CPUID the system is never asked, so brand stays empty when the extended leaves are
    // missing.
    return info;
  }
#endif
  describe_from_system(info);
  return info;
}

}  // namespace mq::platform
