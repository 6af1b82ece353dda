// Loading a location from the command line exactly as a phone loads it:
// local files and http:// or https:// locations, with the handset's
// requests and the built-in error decks, and the request a location would
// send (--header-dump).
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "cli_support.h"
#include "wml/browser/content_source.h"
#include "wml/environment/environment_services.h"

namespace zephyra::cli {

// The device type, and compile errors shown as the message box would: their
// "Fehler in Zeile N: ..." line on standard error.
void SetUpPhoneEnvironment(EnvironmentServices& env, int device_type);

// The phone's content source that also says on standard error why a fetch
// failed ("zephyra-wml COMMAND: LOCATION: REASON"); the phone still shows its
// error deck.
std::unique_ptr<wml::ContentSource> MakeReportingSource(std::string_view command, EnvironmentServices& env);

// --header-dump: prints the request that loading `location` would send, as
// it goes out (lines ended by CR LF), without sending it. A location that is
// no http:// or https:// location is a usage error.
int PrintHeaderDump(std::string_view command, const std::string& location, int device_type);

// decode of a location: loaded as a phone loads it and printed as decode
// prints binary WML; a location that cannot be shown prints its error deck.
int DecodeLocation(const std::string& location);

// The decode command's work with the network (zephyra-wml-fetch): a location
// or --header-dump; see DecodeNeedsNetwork.
int RunDecodeOfLocation(const Args& args);

}  // namespace zephyra::cli
