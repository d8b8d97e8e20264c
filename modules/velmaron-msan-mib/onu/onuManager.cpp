// The ONU manager's status table shared by the OLT and ONU tables.
#include "onuManager.h"

namespace VELMARON_MSAN_MIB::VELMARON_MSAN_MIB2 {

int onuManagerCode(int status, int otherCode) {
    switch (status) {
    case ONU_EQ_OK:
        return 0;
    case ONU_EQ_ERROR:
        return 260;
    case ONU_EQ_EXISTS:
        return 262;
    case ONU_EQ_NOT_FOUND:
        return 263;
    case ONU_EQ_INVALID_VALUE:
        return 264;
    case ONU_EQ_WRONG_INTERFACE:
        return 265;
    case ONU_EQ_SERIAL_NOT_FOUND:
        return 267;
    case ONU_EQ_SERIAL_EXISTS:
        return 266;
    case ONU_EQ_SERIAL_ON_OTHER_INTERFACE:
        return 268;
    default:
        return otherCode;
    }
}

}  // namespace VELMARON_MSAN_MIB::VELMARON_MSAN_MIB2
