# The import benchmark: the whole import of generated files on the simulated host beside "wc -w" in the
# same run. Included from bench/CMakeLists.txt.
add_executable(kestrane-bench-import "${CMAKE_CURRENT_LIST_DIR}/ImportBench.cpp")
target_compile_options(kestrane-bench-import PRIVATE ${KESTRANE_WARNINGS})
target_link_libraries(kestrane-bench-import PRIVATE kestrane_core CorvaneClient Harnix)
# The plug-in finds the editor and the client in the process by name, as in the host program.
set_target_properties(kestrane-bench-import PROPERTIES ENABLE_EXPORTS ON)
target_link_options(kestrane-bench-import PRIVATE -Wl,--no-as-needed)
