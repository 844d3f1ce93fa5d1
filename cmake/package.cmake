# The release zip: the program, its log's report and their help text, made by CPack's ZIP
# generator from the install rules here. scripts/package sets
# SOURCE_DATE_EPOCH, and every packaged file gets that time, so the zip's
# bytes depend on the sources alone.
if(CMAKE_SIZEOF_VOID_P EQUAL 4)
  set(QV_PACKAGE_PLATFORM win32)
else()
  set(QV_PACKAGE_PLATFORM win64)
endif()

set(QV_HELP_UTF8 ${CMAKE_BINARY_DIR}/package/help-utf8.txt)
set(QV_HELP ${CMAKE_BINARY_DIR}/package/说明.txt)
configure_file(${PROJECT_SOURCE_DIR}/package/说明.txt.in ${QV_HELP_UTF8} @ONLY)
add_custom_command(OUTPUT ${QV_HELP}
  COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/scripts/cp936_text.py ${QV_HELP_UTF8} ${QV_HELP}
  DEPENDS ${QV_HELP_UTF8} ${PROJECT_SOURCE_DIR}/scripts/cp936_text.py)
# The live report started by a double-click beside the exe: cmd reads it in the console's code page.
set(QV_WATCH_CMD ${CMAKE_BINARY_DIR}/package/实时报告.cmd)
add_custom_command(OUTPUT ${QV_WATCH_CMD}
  COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/scripts/cp936_text.py ${PROJECT_SOURCE_DIR}/package/实时报告.cmd.in
    ${QV_WATCH_CMD}
  DEPENDS ${PROJECT_SOURCE_DIR}/package/实时报告.cmd.in ${PROJECT_SOURCE_DIR}/scripts/cp936_text.py)
add_custom_target(quorvex_help ALL DEPENDS ${QV_HELP} ${QV_WATCH_CMD})

# Packaging needs the programs and their help, not the tests and benchmarks that "all" builds too.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)
install(TARGETS QuorvexPing QuorvexReport RUNTIME DESTINATION .)
install(FILES ${QV_HELP} ${QV_WATCH_CMD} DESTINATION .)
# The staged copies get the time of the last commit, not the time of the build.
install(CODE [[
  if(DEFINED ENV{SOURCE_DATE_EPOCH})
    file(GLOB staged "${CMAKE_INSTALL_PREFIX}/*")
    execute_process(COMMAND touch -h -d @$ENV{SOURCE_DATE_EPOCH} ${staged} ${CMAKE_INSTALL_PREFIX} COMMAND_ERROR_IS_FATAL ANY)
  endif()
]])

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME QuorvexPing)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_FILE_NAME QuorvexPing-${PROJECT_VERSION}-${QV_PACKAGE_PLATFORM})
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
include(CPack)
