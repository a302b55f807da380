#ifndef NUV_CORE_COLOURENVIRONMENT_H
#define NUV_CORE_COLOURENVIRONMENT_H

namespace nuv::detail {

/// Where the environment wants colours, by the common conventions, first match wins:
/// NO_COLOR set and not empty: nowhere. FORCE_COLOR or CLICOLOR_FORCE set and neither empty
/// nor "0": on every output, files and pipes too. Otherwise: on terminals only.
enum class ColourRequest { Nowhere, Everywhere, OnTerminals };

ColourRequest colourRequest();

} // namespace nuv::detail

#endif
