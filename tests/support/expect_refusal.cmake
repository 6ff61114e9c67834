# expect_refusal(<label> RESULT <exit code> MESSAGE <text> SAYS <regular expression>
#                [LEFT_BEHIND <what the refused run left>])
# Judges one run of a tool that must refuse its input: it failed, its message
# matches SAYS, and it left nothing behind (LEFT_BEHIND, when given, says
# what it did leave). A run that was not refused as it should be is an error
# naming <label>, counted in the caller's `failures`; the caller hands that
# on to its own caller.
function(expect_refusal label)
  cmake_parse_arguments(PARSE_ARGV 1 R "" "RESULT;MESSAGE;SAYS;LEFT_BEHIND" "")
  if(R_RESULT EQUAL 0)
    set(fault "accepted")
  elseif(NOT R_MESSAGE MATCHES "${R_SAYS}")
    set(fault "message does not say \"${R_SAYS}\":\n  ${R_MESSAGE}")
  elseif(R_LEFT_BEHIND)
    set(fault "${R_LEFT_BEHIND}")
  else()
    message(STATUS "${label}: refused: ${R_MESSAGE}")
    return()
  endif()
  message(SEND_ERROR "${label}: ${fault}")
  math(EXPR failures "${failures} + 1")
  set(failures ${failures} PARENT_SCOPE)
endfunction()
