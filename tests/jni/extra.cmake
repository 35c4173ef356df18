# test_jni: the JNI bridge against a real JVM. The Java test double is compiled
# into the build folder; libjvm is opened at run time, so a machine without a
# JVM builds the test and skips it.
if(TARGET cloudstep_jni)
  target_link_libraries(test_jni PRIVATE cloudstep_jni ${CMAKE_DL_LIBS})
  # The test finds the exported native methods by name, as a JVM would.
  set_target_properties(test_jni PROPERTIES ENABLE_EXPORTS ON)
  set(jni_classes ${CMAKE_CURRENT_BINARY_DIR}/jni_classes)
  set(jni_java ${PROJECT_SOURCE_DIR}/android/testdouble/com/kolt/wqlibs/WQPlatformHandler.java)
  find_program(CLOUDSTEP_JAVAC javac HINTS "${CLOUDSTEP_JDK}/bin" NO_DEFAULT_PATH)
  find_program(CLOUDSTEP_JAVAC javac)
  if(CLOUDSTEP_JAVAC)
    add_custom_command(
      OUTPUT ${jni_classes}/com/kolt/wqlibs/WQPlatformHandler.class
      COMMAND ${CLOUDSTEP_JAVAC} -encoding UTF-8 -d ${jni_classes} ${jni_java}
      DEPENDS ${jni_java}
      COMMENT "javac WQPlatformHandler (test double)")
    add_custom_target(test_jni_classes DEPENDS ${jni_classes}/com/kolt/wqlibs/WQPlatformHandler.class)
    add_dependencies(test_jni test_jni_classes)
  endif()
  target_compile_definitions(test_jni PRIVATE CLOUDSTEP_HAVE_JNI=1
    CLOUDSTEP_JVM_LIBRARY="${CLOUDSTEP_JDK}/lib/server/libjvm.so"
    CLOUDSTEP_JNI_CLASSES="${jni_classes}")
endif()
