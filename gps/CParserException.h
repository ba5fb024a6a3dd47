#pragma once
// The exception of the GPS file readers and writers: a code and its fixed message. Thrown by value.

class IDATFileParserException
{
public:
    virtual ~IDATFileParserException() = default;
    virtual const char* GetMessage() const = 0;
};

class CParserException : public IDATFileParserException
{
public:
    enum Code
    {
        RAW_OPEN = 0,        // receiver log cannot be opened
        GPS_OPEN = 1,        // track file cannot be opened or written
        KML_OPEN = 2,
        RAW_STRUCTURE = 3,   // receiver log malformed or truncated
        GPS_STRUCTURE = 4,   // track file malformed or truncated
        SAMPLES_MISSING = 5,
        UNKNOWN = 6,
    };

    explicit CParserException(int code);

    const char* GetMessage() const override { return m_message; }
    int GetCode() const { return m_code; }

private:
    int m_code;
    const char* m_message;
};
