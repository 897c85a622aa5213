# Brings one language (PO) up to the template (POT) into MERGED, checks it
# and compiles it into MO. Fails on a text without a translation, on a fuzzy
# one, on a character the screen cannot show, and on what msgfmt --check
# finds: a translation whose format parameters are not the original's, a
# broken header.
execute_process(
  COMMAND ${MSGMERGE} --quiet --no-fuzzy-matching --output-file=${MERGED} ${PO} ${POT}
  RESULT_VARIABLE status ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${PO} cannot be merged with the template:\n${errors}")
endif()
# The screen shows CP437 only: a character it lacks would show as "?".
execute_process(COMMAND ${ICONV} -f UTF-8 -t CP437 ${MERGED} OUTPUT_QUIET
                RESULT_VARIABLE status ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${PO} has a character that the screen (CP437) cannot show: ${errors}")
endif()
get_filename_component(folder ${MO} DIRECTORY)
file(MAKE_DIRECTORY ${folder})
execute_process(
  COMMAND ${MSGFMT} --check --statistics --output-file=${MO}.new ${MERGED}
  RESULT_VARIABLE status ERROR_VARIABLE report OUTPUT_VARIABLE report_out)
string(STRIP "${report}${report_out}" report)
if(NOT status EQUAL 0)
  file(REMOVE ${MO}.new)
  message(FATAL_ERROR "${PO} has faults:\n${report}")
endif()
if(report MATCHES "fuzzy|untranslated")
  file(REMOVE ${MO}.new)
  # The texts that lack a translation, to show where the work is.
  execute_process(COMMAND ${MSGATTRIB} --no-obsolete --untranslated ${MERGED}
                  OUTPUT_VARIABLE untranslated ERROR_QUIET)
  execute_process(COMMAND ${MSGATTRIB} --no-obsolete --only-fuzzy ${MERGED}
                  OUTPUT_VARIABLE fuzzy ERROR_QUIET)
  message(FATAL_ERROR "${PO} is not complete (${report}); translate every text of the "
                      "template, with no fuzzy mark left (ninja update-po brings it up to date)."
                      "\n${untranslated}${fuzzy}")
endif()
file(RENAME ${MO}.new ${MO})
# A program run from the build folder uses these catalogs only when nobody
# but their owner may change them: made so whatever the umask.
get_filename_component(messages ${MO} DIRECTORY)
get_filename_component(language ${messages} DIRECTORY)
get_filename_component(locale ${language} DIRECTORY)
file(CHMOD ${locale} ${language} ${messages} DIRECTORY_PERMISSIONS
     OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
file(CHMOD ${MO} PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
message(STATUS "${PO}: ${report}")
