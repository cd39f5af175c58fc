#pragma once

#include <Quendle/EnumText.h>

#include <memory>
#include <optional>

namespace Quendle {

class Decoder;
class Encoder;

// The rem settings of a project or styleguide.
class REMPreferences
{
public:
    enum class Status { disabled, enabled, linked };

    // The measurements flag comes before the font-sizes flag here, as callers
    // have always passed them.
    REMPreferences(std::optional<Status> status, bool shouldUseForMeasurements,
        bool shouldUseForFontSizes, double fontSize);

    static std::shared_ptr<REMPreferences> decode(const Decoder& decoder);
    // Writes the service's form, or the form handed to code extensions under the
    // extension flag.
    void encode(Encoder& encoder) const;

    double fontSize() const { return m_fontSize; }
    void setFontSize(double value) { m_fontSize = value; }
    const std::optional<Status>& status() const { return m_status; }
    void setStatus(std::optional<Status> value) { m_status = value; }
    bool shouldUseForFontSizes() const { return m_shouldUseForFontSizes; }
    void setShouldUseForFontSizes(bool value) { m_shouldUseForFontSizes = value; }
    bool shouldUseForMeasurements() const { return m_shouldUseForMeasurements; }
    void setShouldUseForMeasurements(bool value) { m_shouldUseForMeasurements = value; }

private:
    double m_fontSize;
    std::optional<Status> m_status;
    bool m_shouldUseForFontSizes;
    bool m_shouldUseForMeasurements;
};

template <> struct EnumText<REMPreferences::Status>
{
    static constexpr std::string_view name = "REMPreferences.Status";
    static constexpr std::pair<REMPreferences::Status, std::string_view> cases[] = {
        { REMPreferences::Status::disabled, "disabled" },
        { REMPreferences::Status::enabled, "enabled" },
        { REMPreferences::Status::linked, "linked" },
    };
};

} // namespace Quendle
