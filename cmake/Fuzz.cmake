# libFuzzer targets, which need clang. In a clang tree they are built in it
# (target `fuzzers`). In a GCC tree other than the sanitizer tree, the target
# menu_fuzzers configures a second tree fuzz-build/ with a clang++ found on the
# system and builds `fuzzers` there. That tree instruments the project's code
# with -fsanitize=fuzzer-no-link,address,undefined (undefined behaviour is a
# crash there).
# Each target runs as a ctest test labelled fuzz for MENU_FUZZ_SECONDS, from
# its seeds; new inputs go to build/.../fuzz-corpus/NAME, crashes to
# build/.../fuzz-artifacts/.
set(MENU_FUZZ_SECONDS 10 CACHE STRING "Seconds each fuzz target runs as a test")
if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  set(MENU_FUZZ_BIN ${CMAKE_BINARY_DIR}/fuzz)
  add_custom_target(fuzzers)
elseif(NOT MENU_SANITIZE)
  find_program(MENU_CLANGXX NAMES clang++ clang++-19 clang++-18 clang++-17 clang++-16 clang++-15 clang++-14)
  if(MENU_CLANGXX)
    include(ExternalProject)
    set(fuzz_tree ${CMAKE_BINARY_DIR}/fuzz-build)
    ExternalProject_Add(menu_fuzzers
      SOURCE_DIR ${CMAKE_SOURCE_DIR}
      BINARY_DIR ${fuzz_tree}
      CMAKE_ARGS -DCMAKE_CXX_COMPILER=${MENU_CLANGXX} -DCMAKE_BUILD_TYPE=RelWithDebInfo
                 "-DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined"
                 -DMENU_BENCH=OFF
      BUILD_COMMAND ${CMAKE_COMMAND} --build ${fuzz_tree} --target fuzzers
      INSTALL_COMMAND ""
      BUILD_ALWAYS ON)
    set(MENU_FUZZ_BIN ${fuzz_tree}/fuzz)
  endif()
endif()

# menu_add_fuzzer(NAME SOURCES ... [LIBS ...] SEEDS DIR)
function(menu_add_fuzzer name)
  cmake_parse_arguments(F "" "SEEDS" "SOURCES;LIBS" ${ARGN})
  if(NOT MENU_FUZZ_BIN)
    return()
  endif()
  if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    add_executable(${name} ${F_SOURCES})
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${MENU_FUZZ_BIN})
    target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR})
    target_link_libraries(${name} PRIVATE ${F_LIBS})
    target_compile_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined)
    target_link_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined)
    add_dependencies(fuzzers ${name})
  endif()
  set(corpus ${CMAKE_BINARY_DIR}/fuzz-corpus/${name})
  set(artifacts ${CMAKE_BINARY_DIR}/fuzz-artifacts/)
  file(MAKE_DIRECTORY ${corpus} ${artifacts})
  add_test(NAME ${name}
    COMMAND ${MENU_FUZZ_BIN}/${name} -max_total_time=${MENU_FUZZ_SECONDS} -print_final_stats=1
            -artifact_prefix=${artifacts} ${corpus} ${F_SEEDS})
  # Each runs on one core for its whole time: started first, so that the
  # other tests run beside them.
  set_tests_properties(${name} PROPERTIES LABELS fuzz TIMEOUT 3600 COST 100000)
endfunction()
