/*
 * Installs a message box handler that stores each request and reads answer anew, so tests can
 * change it midway.
 */
#include "messagerecorder.h"

MessageRecorder::MessageRecorder()
{
    CfgMessageBox::SetAnswerHandler([this](const CfgMessageBox::Request& request) {
        requests.append(request);
        return request.kind == CfgMessageBox::Kind::Error ? QMessageBox::Ok : answer;
    });
}

MessageRecorder::~MessageRecorder()
{
    CfgMessageBox::SetAnswerHandler({});
}
