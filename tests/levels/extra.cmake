# The level tools' library and the sources the generated maps come from.
target_link_libraries(test_${name} PRIVATE cloudstep_levelkit)
target_compile_definitions(test_${name} PRIVATE CLOUDSTEP_LEVEL_SOURCES="${PROJECT_SOURCE_DIR}/assets-src/levels")
