# The layer test reads the source tree itself.
target_compile_definitions(test_${name} PRIVATE CLOUDSTEP_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
