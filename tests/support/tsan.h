// Whether the test program runs under ThreadSanitizer, for the few tests
// that cannot run there (they skip, naming the reason).
#ifndef TESSERA_TEST_TSAN_H
#define TESSERA_TEST_TSAN_H

namespace tsrtest {

#if defined(__SANITIZE_THREAD__)
constexpr bool kUnderThreadSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
constexpr bool kUnderThreadSanitizer = true;
#else
constexpr bool kUnderThreadSanitizer = false;
#endif
#else
constexpr bool kUnderThreadSanitizer = false;
#endif

}  // namespace tsrtest

#endif
