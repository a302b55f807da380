#ifndef NUV_TESTS_WINE_H
#define NUV_TESTS_WINE_H

namespace testing_support {

/// True when this Windows program runs under Wine rather than Windows itself.
bool runsUnderWine();

} // namespace testing_support

#endif
