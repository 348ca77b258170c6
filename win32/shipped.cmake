# The exe that ships is this program built apart, in a tree of its own, with
# cmake/mingw-w64-x86_64-shipped.cmake and -Os, which make it less than half the size of this
# tree's adc_calculator. The tests cannot build on that toolchain, so they build here and
# check that exe from here: end_to_end drives it, shipped_exe measures it and its imports. It is
# built as the package-windows preset builds it, so it is the very exe the zip carries.
option(ADC_SHIPPED_BUILD
       "Build the exe that ships in a tree of its own for the tests (OFF: they check this tree's)"
       ON)
if(ADC_SHIPPED_BUILD)
  include(ExternalProject)
  set(shipped_dir ${CMAKE_BINARY_DIR}/shipped)
  set(ADC_SHIPPED_EXE ${shipped_dir}/win32/adc_calculator.exe)
  set(ADC_SHIPPED_CODE_EXE ${shipped_dir}/cli/adc-code.exe)
  ExternalProject_Add(adc_calculator_shipped
    SOURCE_DIR ${PROJECT_SOURCE_DIR}
    BINARY_DIR ${shipped_dir}
    CMAKE_ARGS --toolchain ${PROJECT_SOURCE_DIR}/cmake/mingw-w64-x86_64-shipped.cmake
               -DCMAKE_BUILD_TYPE=MinSizeRel -DBUILD_TESTING=OFF -DADC_BENCHMARKS=OFF
               -DADC_SHIPPED_BUILD=OFF -DADC_WERROR=${ADC_WERROR} -DADC_REPRODUCIBLE=ON
               -DADC_SOFT_EXTENDED=${ADC_SOFT_EXTENDED}
    # One compiler at a time: this runs beside the jobs of the tree around it.
    BUILD_COMMAND ${CMAKE_COMMAND} --build <BINARY_DIR> --target adc_calculator adc-code
                  --parallel 1
    BUILD_ALWAYS ON
    BUILD_BYPRODUCTS ${ADC_SHIPPED_EXE} ${ADC_SHIPPED_CODE_EXE}
    INSTALL_COMMAND "")
else()
  set(ADC_SHIPPED_EXE $<TARGET_FILE:adc_calculator>)
  set(ADC_SHIPPED_CODE_EXE $<TARGET_FILE:adc-code>)
endif()
