#pragma once

#include <Quendle/Encoder.h>

#include <memory>
#include <string>

namespace Quendle {

// Owns the JSON value a top-level encode writes into.
class JsonEncoder
{
public:
    explicit JsonEncoder(EncoderOptions options = {});
    ~JsonEncoder();

    // The encoder of the top-level value; valid while this object lives.
    Encoder root();
    // The written JSON, minified.
    std::string toString() const;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

// The top-level encode: `encodeJson(*project, options)` or `encodeJson(project, options)`.
template <class T> std::string encodeJson(const T& value, const EncoderOptions& options = {})
{
    JsonEncoder encoder(options);
    encoder.root().encode(value);
    return encoder.toString();
}

} // namespace Quendle
