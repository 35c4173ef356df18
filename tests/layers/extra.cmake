# The layer test reads the source tree itself.
target_compile_definitions(test_${name} PRIVATE CLOUDSTEP_SOURCE_DIR="${PROJECT_SOURCE_DIR}")

# Every header compiles on its own. One whose own source file includes it
# first is checked there; every other one is compiled alone here, so no source
# file has to exist just to include its header.
file(GLOB_RECURSE cloudstep_headers CONFIGURE_DEPENDS RELATIVE ${PROJECT_SOURCE_DIR}
     ${PROJECT_SOURCE_DIR}/engine/*.h ${PROJECT_SOURCE_DIR}/game/*.h)
set(cloudstep_header_units)
foreach(header ${cloudstep_headers})
  # The backends and the JNI bridge need their platform's headers.
  if(header MATCHES "^(engine/backend|game/platform/jni)/")
    continue()
  endif()
  string(REGEX REPLACE "\\.h$" ".cpp" source ${PROJECT_SOURCE_DIR}/${header})
  if(EXISTS ${source})
    file(STRINGS ${source} first_include REGEX "^#include" LIMIT_COUNT 1)
    if(first_include STREQUAL "#include \"${header}\"")
      continue()
    endif()
  endif()
  string(MAKE_C_IDENTIFIER ${header} unit)
  set(unit ${CMAKE_CURRENT_BINARY_DIR}/header_check/${unit}.cpp)
  file(CONFIGURE OUTPUT ${unit} CONTENT "#include \"${header}\"\n")
  list(APPEND cloudstep_header_units ${unit})
endforeach()
add_library(cloudstep_header_check OBJECT ${cloudstep_header_units})
target_link_libraries(cloudstep_header_check PRIVATE cloudstep_game cloudstep_engine)
add_dependencies(test_${name} cloudstep_header_check)
