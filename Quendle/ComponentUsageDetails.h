#pragma once

#include <Quendle/Identifier.h>

#include <memory>
#include <string>

namespace Quendle {

class Decoder;
class UsageData;

// The service's answer to where a component is used. Only decoded, through its
// two kinds.
class ComponentUsageDetails {
public:
  virtual ~ComponentUsageDetails();

  const Identifier &sourceIdentifier() const { return m_sourceIdentifier; }
  void setSourceIdentifier(Identifier value) {
    m_sourceIdentifier = std::move(value);
  }
  const std::string &name() const { return m_name; }
  void setName(std::string value) { m_name = std::move(value); }
  const std::shared_ptr<UsageData> &usageData() const { return m_usageData; }
  void setUsageData(std::shared_ptr<UsageData> value) {
    m_usageData = std::move(value);
  }

protected:
  ComponentUsageDetails() = default;
  // Reads the shared keys from the object a subclass is decoding, after its own
  // keys.
  void decodeDetailsFields(const Decoder &decoder);

private:
  Identifier m_sourceIdentifier;
  std::string m_name;
  std::shared_ptr<UsageData> m_usageData;
};

} // namespace Quendle
