// Floating-point fault detection for the formula reader: the sticky status flags of <cfenv>
// (invalid operation, division by zero, overflow), read right after each operation. No traps
// and no signal handlers are involved; underflow, denormal and inexact are never looked at.
//
// The compiler may move a floating-point operation that only lives in registers across a
// plain call of fetestexcept. Every test here therefore takes the operation's stored result
// as a memory operand of the reading instruction: the value has to be computed and stored
// (the store to double is itself the step that overflows) before the flags are read, and the
// reading asm is volatile, so it is neither dropped nor merged with another test.
#pragma once

#include <cfenv>

namespace gascalc::formula_fp {

// The faults that abort a calculation, as bits of both the x87 status word and the SSE
// control/status register (the bit positions agree with FE_INVALID, FE_DIVBYZERO, FE_OVERFLOW).
inline constexpr unsigned kFaults = FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW;

#if (defined(__x86_64__) || defined(__i386__)) && (defined(__GNUC__) || defined(__clang__))

// Faults raised by x87 instructions: all extended-precision arithmetic and every store of an
// extended value to double.
template <typename T>
inline unsigned X87FaultsAfter(const T& settled) {
  unsigned short status;
  __asm__ __volatile__("fnstsw %0" : "=m"(status) : "m"(settled));
  return status & kFaults;
}

// Faults raised by x87 or SSE instructions: used after library functions, which may use
// either unit inside.
template <typename T>
inline unsigned AllFaultsAfter(const T& settled) {
  unsigned short status;
  unsigned int control;
  __asm__ __volatile__("fnstsw %0\n\tstmxcsr %1" : "=m"(status), "=m"(control) : "m"(settled));
  return (status | control) & kFaults;
}

inline unsigned PendingFaults() {
  unsigned short status;
  unsigned int control;
  __asm__ __volatile__("fnstsw %0\n\tstmxcsr %1" : "=m"(status), "=m"(control));
  return (status | control) & kFaults;
}

#else

template <typename T>
inline unsigned AllFaultsAfter(const T& settled) {
  const volatile T stored = settled;  // keeps the operation on this side of the test
  (void)stored;
  return static_cast<unsigned>(std::fetestexcept(static_cast<int>(kFaults)));
}
template <typename T>
inline unsigned X87FaultsAfter(const T& settled) {
  return AllFaultsAfter(settled);
}
inline unsigned PendingFaults() {
  return static_cast<unsigned>(std::fetestexcept(static_cast<int>(kFaults)));
}

#endif

// Makes sure an operation whose result nothing else uses is still carried out, so that its
// fault is raised (a compiler that takes floating-point operations for free of side effects
// drops such an operation otherwise).
template <typename T>
inline void Keep(const T& value) {
#if defined(__GNUC__) || defined(__clang__)
  __asm__ __volatile__("" : : "m"(value));
#else
  const volatile T kept = value;
  (void)kept;
#endif
}

inline void ClearFaults() {
  std::feclearexcept(static_cast<int>(kFaults));
}

}  // namespace gascalc::formula_fp
