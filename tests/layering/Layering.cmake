# The direction of the flow, checked: each row compiles one include line with a library's include path.
# A header of the library's own folder or of one it links must be found; a header of a folder later in the
# flow (or of the other side of the host boundary) must not be, so that a backward include fails to build.
#
#   library            header                               expected
set(_kestrane_layering_cases
  kestrane_padsmodel   padsmodel/PadsFile.h                 found
  kestrane_padsmodel   padsreader/PadsReader.h              missing
  kestrane_padsmodel   report/ReportManager.h               missing
  kestrane_report      report/ReportManager.h               found
  kestrane_report      padsmodel/PadsFile.h                 missing
  kestrane_report      runtime/Client.h                     missing
  kestrane_padsreader  padsreader/PadsReader.h              found
  kestrane_padsreader  translator/PadsTranslator.h          missing
  kestrane_padsreader  import/Load.h                        missing
  kestrane_padsreader  ui/UserTranslate.h                   missing
  kestrane_padsreader  pcb/PCBProcs.h                       missing
  kestrane_padsreader  runtime/RuntimeAPI.h                 missing
  kestrane_layers      layers/LayerMapping.h                found
  kestrane_layers      pcb/PcbBoard.h                       missing
  kestrane_layers      ui/UserTranslate.h                   missing
  kestrane_layers      translator/PadsTranslator.h          missing
  kestrane_runtime     runtime/Form.h                       found
  kestrane_runtime     server/ServerModule.h                missing
  kestrane_runtime     import/Load.h                        missing
  kestrane_runtime     pcb/PcbBoard.h                       missing
  kestrane_pcb         pcb/PcbBoard.h                       found
  kestrane_pcb         translator/PadsTranslator.h          missing
  kestrane_pcb         padsreader/PadsReader.h              missing
  kestrane_ui          ui/UserTranslate.h                   found
  kestrane_ui          translator/PadsTranslator.h          missing
  kestrane_ui          import/Load.h                        missing
  kestrane_translator  translator/PadsTranslator.h          found
  kestrane_translator  padsreader/PadsReader.h              missing
  kestrane_translator  server/ServerModule.h                missing
  kestrane_translator  ui/UserTranslate.h                   missing
  kestrane_translator  import/Load.h                        missing
  kestrane_import      import/Load.h                        found
  kestrane_import      server/Commands.h                    missing
  Harnix               hostapi/PcbApiTable.h                found
  Harnix               pcb/PcbBoard.h                       missing
  Harnix               runtime/Client.h                     missing
)
list(LENGTH _kestrane_layering_cases _n)
math(EXPR _last "${_n} - 1")
foreach(i RANGE 0 ${_last} 3)
  math(EXPR j "${i} + 1")
  math(EXPR k "${i} + 2")
  list(GET _kestrane_layering_cases ${i} _lib)
  list(GET _kestrane_layering_cases ${j} _header)
  list(GET _kestrane_layering_cases ${k} _expect)
  string(MAKE_C_IDENTIFIER "${_header}" _id)
  add_test(NAME "Layering.${_lib}.${_expect}.${_id}"
           COMMAND ${CMAKE_COMMAND} "-DCOMPILER=${CMAKE_CXX_COMPILER}"
                   "-DINCLUDES=$<JOIN:$<TARGET_PROPERTY:${_lib},INCLUDE_DIRECTORIES>,|>"
                   "-DHEADER=${_header}" "-DEXPECT=${_expect}"
                   "-DWORKDIR=${CMAKE_BINARY_DIR}/layering/${_lib}"
                   -P "${CMAKE_CURRENT_SOURCE_DIR}/tests/layering/CheckInclude.cmake")
endforeach()
