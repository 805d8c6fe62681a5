# Joins the page's scripts into one, inside one function scope, so that a
# page makes a single request for them: cmake -DOUTPUT=... -DINPUTS=a;b -P.
set(text "// MIRQUON, the web edition. Built from web/*.js; see the repository.\n(() => {\n'use strict';\n")
foreach(input ${INPUTS})
  get_filename_component(name ${input} NAME)
  file(READ ${input} body)
  string(APPEND text "\n// ---- ${name}\n${body}")
endforeach()
string(APPEND text "})();\n")
file(WRITE ${OUTPUT} "${text}")
