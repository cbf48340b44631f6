/*
 * Rethrows a held exception to sort it by type, from the known kinds down to a catch-all that asks
 * the C++ ABI for the type.
 */
#include "client/caught_error.h"

#include "client/demangle.h"

#include <cxxabi.h>
#include <string>
#include <typeinfo>

namespace faultwick {

CaughtError CaughtError::from(std::exception_ptr error) {
    if (!error) {
        return {QStringLiteral("null"), QStringLiteral("null")};
    }
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        // typeid on the reference gives the derived class, not std::exception.
        return {demangle(typeid(e).name()), QString::fromUtf8(e.what())};
    } catch (const QString& text) {
        return {QStringLiteral("QString"), text};
    } catch (const std::string& text) {
        return {demangle(typeid(std::string).name()), QString::fromStdString(text)};
    } catch (const char* text) {
        return {QStringLiteral("const char*"), QString::fromUtf8(text)};
    } catch (...) {
        // For `throw 42` this gives type "int" and text "Instance of 'int'".
        const std::type_info* type = abi::__cxa_current_exception_type();
        const QString name = type ? demangle(type->name()) : QStringLiteral("unknown");
        return {name, QStringLiteral("Instance of '%1'").arg(name)};
    }
}

// With no exception in flight the result is "null".
QString CaughtError::currentText() {
    return from(std::current_exception()).text;
}

} // namespace faultwick
