# One warning policy for all of the project's own targets.
add_compile_options(-Wall -Wextra -Wpedantic -Wno-unused-parameter)
if(QVR_WERROR)
  add_compile_options(-Werror)
endif()
