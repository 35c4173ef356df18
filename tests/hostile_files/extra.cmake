# The hostile files are also handed to the game and the level tool, as a player would.
add_dependencies(test_${name} cloudstep cloudstep-levels)
target_compile_definitions(test_${name} PRIVATE CLOUDSTEP_GAME="$<TARGET_FILE:cloudstep>"
                                                CLOUDSTEP_LEVEL_TOOL="$<TARGET_FILE:cloudstep-levels>")
