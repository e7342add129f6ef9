# The desktop entry and the software-centre description, with the file kinds the program
# opens as qlr_mime_types wrote them from the table of formats (cmake -P, at build time).
file(STRINGS ${TYPES} types)
list(JOIN types ";" QLR_OPENED_MIME_TYPES)
string(APPEND QLR_OPENED_MIME_TYPES ";")
set(QLR_PROVIDED_MEDIATYPES "")
foreach(type IN LISTS types)
  string(APPEND QLR_PROVIDED_MEDIATYPES "    <mediatype>${type}</mediatype>\n")
endforeach()
string(STRIP "${QLR_PROVIDED_MEDIATYPES}" QLR_PROVIDED_MEDIATYPES)
set(QLR_PROVIDED_MEDIATYPES "    ${QLR_PROVIDED_MEDIATYPES}")
configure_file(${SOURCE}/qlr.desktop.in ${OUT}/${QLR_APP_ID}.desktop @ONLY)
configure_file(${SOURCE}/metainfo.xml.in ${OUT}/${QLR_APP_ID}.metainfo.xml @ONLY)
