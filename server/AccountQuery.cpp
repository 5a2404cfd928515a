/*
 * Reads a condition in one left-to-right pass by recursive descent and writes the SQL as it goes,
 * with no tree in between. Parse starts at Expression, which goes down through Conjunction and
 * Factor to Comparison, so OR binds loosest and a comparison tightest. They share one position in
 * the text and append to the same AccountCondition. A step that fails may leave half-written SQL
 * behind, so Parse hands out a result only when the whole text was used up.
 */
#include "AccountQuery.h"

#include "protocol/WireCodec.h"

#include <cctype>
#include <map>

namespace {

enum class ColumnKind { Text, Number };

struct Column {
    const char* sql;
    ColumnKind kind;
};

// Keys must be lower case, because Comparison lower-cases the typed word before the lookup.
// Several keys may lead to one column: account and accountname both become name. Only the sql
// member of an entry reaches the SQL text, never the typed word.
const std::map<std::string, Column, std::less<>>& Columns() {
    static const std::map<std::string, Column, std::less<>> columns = {
        {"name", {"name", ColumnKind::Text}},
        {"account", {"name", ColumnKind::Text}},
        {"accountname", {"name", ColumnKind::Text}},
        {"email", {"email", ColumnKind::Text}},
        {"adminlevel", {"admin_level", ColumnKind::Number}},
        {"adminworlds", {"admin_worlds", ColumnKind::Text}},
        {"onlyload", {"load_only", ColumnKind::Number}},
        {"onyload", {"load_only", ColumnKind::Number}},
        {"loadonly", {"load_only", ColumnKind::Number}},
        {"blocked", {"banned", ColumnKind::Number}},
        {"banned", {"banned", ColumnKind::Number}},
    };
    return columns;
}

// Deep enough for any hand-written query, shallow enough for the stack.
constexpr int kMaxNesting = 32;

class ConditionParser final {
public:
    explicit ConditionParser(std::string_view text) : m_text(text) {}

    std::optional<AccountCondition> Parse(std::string& error) {
        SkipBlanks();
        // Blank text is a valid condition: the default sql of "1" is true for each row.
        if (m_position == m_text.size())
            return AccountCondition{};
        AccountCondition condition;
        // The parser only appends, so the default "1" has to go first; otherwise blocked=0 would
        // give "1banned = ?".
        condition.sql.clear();
        // Text left over after a complete expression is an error too. In "blocked=0 x" parsing
        // stops at offset 10, which is reported as position 11.
        if (!Expression(condition, 0) || (SkipBlanks(), m_position != m_text.size())) {
            error = m_error.empty() ? "unexpected text at position " + std::to_string(m_position + 1) : m_error;
            return std::nullopt;
        }
        return condition;
    }

private:
    bool Expression(AccountCondition& out, int depth) {
        if (!Conjunction(out, depth))
            return false;
        // No parentheses need adding to the output, since SQL also binds AND tighter than OR.
        while (Keyword("or")) {
            out.sql += " OR ";
            if (!Conjunction(out, depth))
                return false;
        }
        return true;
    }

    bool Conjunction(AccountCondition& out, int depth) {
        if (!Factor(out, depth))
            return false;
        while (Keyword("and")) {
            out.sql += " AND ";
            if (!Factor(out, depth))
                return false;
        }
        return true;
    }

    bool Factor(AccountCondition& out, int depth) {
        // Each not and each opening parenthesis adds one level, so 31 of them in a row still parse
        // and one more fails here. This bounds the recursion whatever the input.
        if (depth >= kMaxNesting)
            return Fail("condition nested too deeply");
        if (Keyword("not")) {
            out.sql += "NOT ";
            return Factor(out, depth + 1);
        }
        if (Symbol("(")) {
            out.sql += "(";
            if (!Expression(out, depth + 1))
                return false;
            if (!Symbol(")"))
                return Fail("missing )");
            out.sql += ")";
            return true;
        }
        return Comparison(out);
    }

    // Appends one test and its value. For example, adminlevel>0 gives "admin_level > ?" with the
    // number 0 as parameter.
    bool Comparison(AccountCondition& out) {
        const std::string field = LowerAscii(Word());
        const auto column = Columns().find(field);
        if (column == Columns().end())
            return Fail(field.empty() ? "a field name is missing" : "unknown field " + field);
        std::string op;
        const bool negated = Keyword("not");
        if (Keyword("like")) {
            op = negated ? " NOT LIKE " : " LIKE ";
        } else if (negated) {
            return Fail("not must be followed by like");
        } else {
            // Two-character operators come first: if "<" were tried before "<=", adminlevel<=3
            // would leave "=3" to be read as the value.
            for (const char* candidate : {"<=", ">=", "<>", "!=", "==", "=", "<", ">"}) {
                if (Symbol(candidate)) {
                    op = std::string(" ") + (std::string(candidate) == "==" ? "=" : candidate) + " ";
                    break;
                }
            }
            if (op.empty())
                return Fail("an operator is missing after " + field);
        }
        QueryValue value;
        if (!Value(value))
            return false;
        const bool isLike = op.find("LIKE") != std::string::npos;
        if (column->second.kind == ColumnKind::Number &&
            (isLike || !std::holds_alternative<std::int64_t>(value)))
            return Fail(field + " compares with a number");
        // An unquoted number is accepted for a text column: name=123 binds the text "123".
        if (column->second.kind == ColumnKind::Text && std::holds_alternative<std::int64_t>(value))
            value = std::to_string(std::get<std::int64_t>(value));
        out.sql += column->second.sql + op + "?";
        // Parameters are pushed in the order of their ? marks, which is the order
        // AccountStore::ListNames binds them in.
        out.parameters.push_back(std::move(value));
        return true;
    }

    bool Value(QueryValue& value) {
        SkipBlanks();
        if (m_position < m_text.size() && (m_text[m_position] == '\'' || m_text[m_position] == '"')) {
            const char quote = m_text[m_position++];
            std::string text;
            while (m_position < m_text.size()) {
                const char c = m_text[m_position++];
                // Inside quotes, a doubled quote stands for one: 'it''s' gives it's. The other
                // kind of quote is an ordinary character.
                if (c != quote) {
                    text.push_back(c);
                } else if (m_position < m_text.size() && m_text[m_position] == quote) {
                    text.push_back(quote);
                    ++m_position;
                } else {
                    value = std::move(text);
                    return true;
                }
            }
            return Fail("a quoted text is not closed");
        }
        const std::size_t start = m_position;
        if (m_position < m_text.size() && m_text[m_position] == '-')
            ++m_position;
        const std::size_t digits = m_position;
        while (m_position < m_text.size() && std::isdigit(static_cast<unsigned char>(m_text[m_position])))
            ++m_position;
        // A lone minus has no digits and fails. The limit of 12 digits keeps std::stoll within 64
        // bits, so it cannot throw for an overlong number.
        if (m_position == digits || m_position - digits > 12)
            return Fail("a value is missing or not a number");
        value = std::stoll(std::string(m_text.substr(start, m_position - start)));
        return true;
    }

    std::string_view Word() {
        SkipBlanks();
        const std::size_t start = m_position;
        while (m_position < m_text.size() &&
               (std::isalnum(static_cast<unsigned char>(m_text[m_position])) || m_text[m_position] == '_'))
            ++m_position;
        return m_text.substr(start, m_position - start);
    }

    // Compares a whole word, so "order" is not taken for "or". On a mismatch the position goes
    // back, and the caller can try something else at the same place.
    bool Keyword(std::string_view keyword) {
        const std::size_t saved = m_position;
        if (LowerAscii(Word()) == keyword)
            return true;
        m_position = saved;
        return false;
    }

    bool Symbol(std::string_view symbol) {
        SkipBlanks();
        if (m_text.substr(m_position, symbol.size()) != symbol)
            return false;
        m_position += symbol.size();
        return true;
    }

    void SkipBlanks() {
        // The cast matters where char is signed: bytes above 127 would be negative and count as
        // blanks.
        while (m_position < m_text.size() && static_cast<unsigned char>(m_text[m_position]) <= 32)
            ++m_position;
    }

    bool Fail(std::string reason) {
        // The first reason wins, so a caller further up cannot replace the more exact one.
        if (m_error.empty())
            m_error = std::move(reason);
        return false;
    }

    // Only a view, so the text must outlive the parser.
    std::string_view m_text;
    std::size_t m_position = 0;
    std::string m_error;
};

}  // namespace

std::optional<AccountCondition> ParseAccountCondition(std::string_view text, std::string& error) {
    return ConditionParser(text).Parse(error);
}
