# cmake -DSVG=in.svg -DOUT=out.json -P Sidecar.cmake
# Writes a sprite's sidecar: every sprite is drawn at twice its largest use, so 200 texels per
# unit; a `data-border="left bottom right top"` attribute on the SVG root gives 9-slice borders.
file(READ ${SVG} text)
set(border "")
if(text MATCHES "data-border=\"([0-9. ]+)\"")
    string(STRIP "${CMAKE_MATCH_1}" values)
    string(REGEX REPLACE " +" ", " values "${values}")
    set(border "\"border\": [${values}], ")
endif()
file(WRITE ${OUT} "{${border}\"pixelsPerUnit\": 200}\n")
