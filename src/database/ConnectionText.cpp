/*
 * Reads and edits ODBC connection texts as lists of key=value attributes. Each edit splits the
 * text into attributes, each holding its text as written and its trimmed upper-case key. It then
 * removes or appends some and joins them again with semicolons. Attributes it does not touch keep
 * their spelling and braces, but blank pieces between semicolons are dropped. WithAttribute braces
 * a value when needed, and AttributeValue removes the braces again.
 */
#include "database/ConnectionText.h"

#include <algorithm>
#include <initializer_list>
#include <vector>

namespace {

struct Attribute {
    std::string key;  // trimmed and upper case
    std::string text; // the attribute as written, "key=value"
};

// Only spaces count as blanks, not tabs, and a text of blanks alone gives empty; for example, "  a
// b " gives "a b".
std::string Trimmed(const std::string& text) {
    size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// ASCII only: keys are ASCII, and the C library's toupper follows the locale.
std::string UpperCase(std::string text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return text;
}

// Splits at the semicolons between attributes; a value in braces may hold semicolons,
// and "}}" inside it stands for one brace.
std::vector<Attribute> SplitAttributes(const std::string& text) {
    std::vector<Attribute> attributes;
    size_t position = 0;
    // Each pass takes one attribute, up to the semicolon that ends it. Example: "A=1;B={x;y};C"
    // gives "A=1", then "B={x;y}", because the semicolon inside the braces is skipped, then "C",
    // whose key is the whole piece since it has no "=".
    while (position < text.size()) {
        size_t start = position;
        size_t equals = text.find('=', position);
        size_t semicolon = text.find(';', position);
        size_t end = semicolon;
        // A value can start only at an "=" that comes before the next semicolon; braces in a piece
        // with no "=" there are not looked at.
        if (equals != std::string::npos && equals < semicolon) {
            size_t value = text.find_first_not_of(' ', equals + 1);
            if (value != std::string::npos && text[value] == '{') {
                size_t close = value + 1;
                // A "}}" is stepped over as an escaped brace, and the first lone "}" closes the
                // value. A brace that is never closed runs the attribute to the end of the text.
                while ((close = text.find('}', close)) != std::string::npos &&
                       close + 1 < text.size() && text[close + 1] == '}')
                    close += 2;
                // Anything between the closing brace and the next semicolon stays part of the
                // attribute.
                end = close == std::string::npos ? close : text.find(';', close);
            }
        }
        if (end == std::string::npos)
            end = text.size();
        std::string attribute = text.substr(start, end - start);
        // Blank pieces, such as those from ";;" or a trailing ";", are dropped. The key is the
        // text before the first "=", or the whole piece when there is none.
        if (!Trimmed(attribute).empty())
            attributes.push_back(
                {UpperCase(Trimmed(attribute.substr(0, attribute.find('=')))), attribute});
        // Steps past the semicolon; at the end of the text this leaves position past size(), which
        // ends the loop.
        position = end + 1;
    }
    return attributes;
}

std::string Joined(const std::vector<Attribute>& attributes) {
    std::string text;
    for (const Attribute& attribute : attributes)
        text += (text.empty() ? "" : ";") + attribute.text;
    return text;
}

// Attribute keys are stored in upper case, so the keys given here must be upper case to match.
void RemoveKeys(std::vector<Attribute>& attributes, std::initializer_list<const char*> keys) {
    attributes.erase(std::remove_if(attributes.begin(), attributes.end(),
                                    [&](const Attribute& attribute) {
                                        return std::find(keys.begin(), keys.end(), attribute.key) !=
                                               keys.end();
                                    }),
                     attributes.end());
}

// Braces keep separators and blanks inside a value.
std::string Quoted(const std::string& value) {
    // A value is braced, with each "}" doubled, when it holds ";" or a brace or has spaces at
    // either end. For example, "a}b" becomes "{a}}b}".
    bool plain = value.find_first_of(";{}") == std::string::npos && Trimmed(value) == value;
    if (plain)
        return value;
    std::string quoted = "{";
    for (char c : value)
        quoted += c == '}' ? std::string("}}") : std::string(1, c);
    return quoted + "}";
}

} // namespace

bool IsConnectionText(const std::string& dataSource) {
    // Only the presence of "=" decides; nothing else in the text is checked.
    return dataSource.find('=') != std::string::npos;
}

std::string WithCredentials(const std::string& text, const std::string& userName,
                            const std::string& password) {
    // Example: "DSN=x;Password=a" with user "u" and password "b" becomes "DSN=x;Password=a;UID=u",
    // then "DSN=x;UID=u", then "DSN=x;UID=u;PWD=b". Only one password attribute remains.
    std::string credited = userName.empty() ? text : WithAttribute(text, "UID", userName);
    // An empty password leaves the text's own PWD or PASSWORD in place.
    if (password.empty())
        return credited;
    std::vector<Attribute> attributes = SplitAttributes(credited);
    RemoveKeys(attributes, {"PASSWORD"});
    return WithAttribute(Joined(attributes), "PWD", password);
}

std::string AttributeValue(const std::string& text, const std::string& key) {
    const std::string wanted = UpperCase(key);
    for (const Attribute& attribute : SplitAttributes(text)) {
        if (attribute.key != wanted)
            continue;
        const size_t equals = attribute.text.find('=');
        // A key written without "=" has no value.
        if (equals == std::string::npos)
            return {};
        std::string value = Trimmed(attribute.text.substr(equals + 1));
        // A value not wrapped in braces is returned as it is, trimmed.
        if (value.size() < 2 || value.front() != '{' || value.back() != '}')
            return value;
        std::string unbraced;
        // Between the braces, "}}" gives one "}". For example, "{a}}b;c}" gives "a}b;c".
        for (size_t i = 1; i + 1 < value.size(); ++i) {
            unbraced += value[i];
            if (value[i] == '}' && value[i + 1] == '}')
                ++i;
        }
        return unbraced;
    }
    return {};
}

std::string WithAttribute(const std::string& text, const std::string& key,
                          const std::string& value) {
    std::vector<Attribute> attributes = SplitAttributes(text);
    const std::string upper = UpperCase(key);
    // Every attribute with that key, in any case, is removed. The new attribute keeps the key as
    // the caller spelled it and goes last.
    RemoveKeys(attributes, {upper.c_str()});
    attributes.push_back({upper, key + "=" + Quoted(value)});
    return Joined(attributes);
}

std::string WithoutPassword(const std::string& text) {
    std::vector<Attribute> attributes = SplitAttributes(text);
    // Both password keys are removed, whatever their case in the text.
    RemoveKeys(attributes, {"PWD", "PASSWORD"});
    return Joined(attributes);
}

std::string LogOnStatementText(const std::string& dataSource, const std::string& userName) {
    std::string text = "connect to " + WithoutPassword(dataSource);
    // The user name is added as given; an empty one adds nothing.
    return userName.empty() ? text : text + " as " + userName;
}
