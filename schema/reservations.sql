-- The reservations calendar. Q_Events holds its events: single appointments (Type 0), series (Type 1:
-- the first occurrence's Start and Finish and the rule in RecurrenceInfo, ActualFinish the end of the
-- last occurrence or NULL for a series without end), removed occurrences (Type 3) and changed ones
-- (Type 4), each of these pointing at its series by ParentID and at the occurrence by RecurrenceIndex.
-- Options: 1 all day, 2 reminder on; ReminderDate is when the next reminder is due. ResourceID holds
-- the resource ids (Q_Events2.ResourceID), several separated by ','. LabelColor is 0xRRGGBB, 0 for none.
-- upsize_ts is the row's version: every change adds 1, and a change made from an older version is refused.
CREATE TABLE Q_Events (
    ID @IDENTITY@,
    ParentID BIGINT DEFAULT 0,
    Type SMALLINT DEFAULT 0,
    Start TIMESTAMP,
    Finish TIMESTAMP,
    Options SMALLINT DEFAULT 0,
    Caption VARCHAR(255) DEFAULT '',
    RecurrenceIndex SMALLINT DEFAULT 0,
    RecurrenceInfo TEXT DEFAULT '',
    ResourceID TEXT DEFAULT '',
    Location VARCHAR(255) DEFAULT '',
    Message TEXT DEFAULT '',
    ReminderDate TIMESTAMP,
    ReminderMinutes INTEGER DEFAULT 0,
    State SMALLINT DEFAULT 0,
    LabelColor INTEGER DEFAULT 0,
    ActualStart TIMESTAMP,
    ActualFinish TIMESTAMP,
    SyncID VARCHAR(255) DEFAULT '',
    SportID SMALLINT DEFAULT 0,
    upsize_ts BIGINT DEFAULT 1
);

CREATE INDEX Q_Events_parent ON Q_Events (ParentID);

-- The calendar's resources (tables, areas): ResourceID is the id events refer to, Caption the name,
-- LabelColor the colour (0xRRGGBB, 0 for none).
CREATE TABLE Q_Events2 (
    TD @IDENTITY@,
    Caption VARCHAR(255) DEFAULT '',
    RecurrenceIndex SMALLINT DEFAULT 0,
    RecurrenceInfo TEXT DEFAULT '',
    ResourceID TEXT DEFAULT '',
    LabelColor INTEGER DEFAULT 0
);
