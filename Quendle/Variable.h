#pragma once

#include <Quendle/EnumText.h>
#include <Quendle/Identifier.h>
#include <Quendle/VariableReference.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace Quendle {

class Color;
class Decoder;
class Encoder;
class Snapshot;

// A design variable used by a snapshot: a named value with one entry per mode. Created only by
// decoding and never changed afterwards, apart from the back-pointer its snapshot sets.
class Variable
{
    struct PassKey
    {
        explicit PassKey() = default;
    };

public:
    using Reference = VariableReference;

    // The value of a variable in one mode.
    class Value
    {
    public:
        struct ColorValue
        {
            std::shared_ptr<Color> color; // "color"
        };
        struct NumberValue
        {
            double value = 0; // "value"
        };
        struct TextValue
        {
            std::string content; // "content"
        };
        // An alias: this mode takes the value of the variable with this source identifier.
        struct AliasValue
        {
            Identifier variableSourceIdentifier; // "variableSourceId"
        };
        using Kind = std::variant<ColorValue, NumberValue, TextValue, AliasValue>;

        // The "type" texts, in the order of Kind's alternatives.
        enum class KindKey {
            color,
            number,
            text,
            variable,
        };

        // A missing or unknown "type" leaves the kind empty; a known one requires its payload.
        static std::shared_ptr<Value> decode(const Decoder& decoder);
        void encode(Encoder& encoder) const;

        Value(PassKey, std::string modeIdentifier, std::string modeName, std::optional<Kind> kind);

        const std::string& modeIdentifier() const { return m_modeIdentifier; }
        const std::string& modeName() const { return m_modeName; }
        const std::optional<Kind>& kind() const { return m_kind; }

    private:
        std::string m_modeIdentifier;
        std::string m_modeName;
        std::optional<Kind> m_kind;
    };

    static std::shared_ptr<Variable> decode(const Decoder& decoder);
    void encode(Encoder& encoder) const;

    Variable(PassKey, Identifier sourceIdentifier, std::string name,
        std::vector<std::shared_ptr<Value>> values);

    // References and alias values name the variable by this identifier.
    const Identifier& sourceIdentifier() const { return m_sourceIdentifier; }
    const std::string& name() const { return m_name; }
    const std::vector<std::shared_ptr<Value>>& values() const { return m_values; }
    const std::optional<std::string>& description() const { return m_description; }
    const std::optional<std::string>& variableIdentifier() const { return m_variableIdentifier; }
    const std::optional<Identifier>& collectionSourceIdentifier() const
    {
        return m_collectionSourceIdentifier;
    }
    const std::optional<std::string>& collectionName() const { return m_collectionName; }

    // The snapshot whose variables list holds this variable; set only by that snapshot.
    std::shared_ptr<Snapshot> snapshot() const { return m_snapshot.lock(); }
    void setSnapshot(const std::shared_ptr<Snapshot>& snapshot) { m_snapshot = snapshot; }

private:
    Identifier m_sourceIdentifier;
    std::string m_name;
    std::vector<std::shared_ptr<Value>> m_values;
    std::optional<std::string> m_description;
    std::optional<std::string> m_variableIdentifier;
    std::optional<Identifier> m_collectionSourceIdentifier;
    std::optional<std::string> m_collectionName;
    std::weak_ptr<Snapshot> m_snapshot;
};

template <> struct EnumText<Variable::Value::KindKey>
{
    static constexpr std::string_view name = "Variable.Value.Kind.Key";
    static constexpr std::pair<Variable::Value::KindKey, std::string_view> cases[] = {
        { Variable::Value::KindKey::color, "color" },
        { Variable::Value::KindKey::number, "number" },
        { Variable::Value::KindKey::text, "text" },
        { Variable::Value::KindKey::variable, "variable" },
    };
};

} // namespace Quendle
