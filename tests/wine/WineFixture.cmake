# Every Windows test program runs under Wine in one shared environment (a private
# Xvfb, a prefix under the build tree, a persistent wineserver): see wine-env.sh.
set(PIVOLETTE_WINE_ROOT ${CMAKE_BINARY_DIR}/wine)
set(PIVOLETTE_WINE_ENV ${CMAKE_CURRENT_LIST_DIR}/wine-env.sh)

# Test programs made after this point run through it, their test listing included.
set(CMAKE_CROSSCOMPILING_EMULATOR bash ${PIVOLETTE_WINE_ENV} ${PIVOLETTE_WINE_ROOT} run)

add_test(NAME wine.environment.start COMMAND bash ${PIVOLETTE_WINE_ENV} ${PIVOLETTE_WINE_ROOT} start)
add_test(NAME wine.environment.stop COMMAND bash ${PIVOLETTE_WINE_ENV} ${PIVOLETTE_WINE_ROOT} stop)
set_tests_properties(wine.environment.start PROPERTIES FIXTURES_SETUP wine LABELS wine TIMEOUT 300)
set_tests_properties(wine.environment.stop PROPERTIES FIXTURES_CLEANUP wine LABELS wine TIMEOUT 120)

# What every test of a program run under Wine carries (gtest_discover_tests PROPERTIES).
set(PIVOLETTE_WINE_TEST_PROPERTIES FIXTURES_REQUIRED wine)
