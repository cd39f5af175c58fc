#pragma once

#include <Quendle/Identifier.h>

#include <memory>
#include <string>

namespace Quendle {

class Decoder;

// A version of a terms document the service asks the signed-in user to accept. Only ever read.
class TermsAgreement
{
public:
    static std::shared_ptr<TermsAgreement> decode(const Decoder& decoder);

    Identifier identifier; // "_id"
    std::string name;
    std::string version;
    std::string title;
    std::string summary;
    std::string notificationText;
};

} // namespace Quendle
